/*
  Vedomir personnel database: the tables, generators, key procedures and
  insert triggers that the vacplan, orgs and conthist modules work with.

  Firebird 3, SQL dialect 3. The file holds no CREATE DATABASE: create an
  empty database with DEFAULT CHARACTER SET WIN1251 first, then apply

      isql-fb -q -user SYSDBA -i schema/schema.sql /path/to/vedomir.fdb

  Text columns take the database default character set (WIN1251).
  Every table with an ID has a generator GEN_<TABLE>_ID and a BEFORE INSERT
  trigger <TABLE>_BI that fills ID when an INSERT leaves it out. The six
  SP_GEN_..._ID procedures hand out keys to windows that need them before
  the insert (EXECUTE PROCEDURE returns the new value as ID).
*/

SET SQL DIALECT 3;

/* =====================================================================
   Organisations (employers) and what belongs to them
   ===================================================================== */

/* Organisation card: the full column list, in the order of the card's
   insert statement. */
CREATE TABLE ORGS (
    ID               INTEGER NOT NULL,
    FULL_NAME        VARCHAR(1000),
    SMALL_NAME       VARCHAR(250),
    INN              VARCHAR(15),
    KPP              VARCHAR(15),
    DOLJN_RUK        VARCHAR(50),
    FIO_RUK          VARCHAR(150),
    DOLJN_KADR       VARCHAR(50),
    FIO_KADR         VARCHAR(150),
    FIO_GLBUCH       VARCHAR(150),
    JUR_ADR          VARCHAR(150),
    FACT_ADR         VARCHAR(150),
    RS               VARCHAR(50),
    BANK             VARCHAR(150),
    KS               VARCHAR(50),
    BIK              VARCHAR(15),
    TEL              VARCHAR(150),
    FAX              VARCHAR(150),
    EMAIL            VARCHAR(150),
    PFR_NUM_ORG      VARCHAR(50),
    WWW              VARCHAR(150),
    IS_DEFAULT       INTEGER,
    OKPO             VARCHAR(15),
    FIO_RUK_FULL     VARCHAR(150),
    FIO_KADR_FULL    VARCHAR(150),
    FIO_GLBUCH_FULL  VARCHAR(150),
    OGNR             VARCHAR(50),
    OKATO            VARCHAR(50),
    OKOPF            VARCHAR(50),
    OKFS             VARCHAR(50),
    OKVD             VARCHAR(50),
    OKVD_OTHER       VARCHAR(100),
    TAB_POD_OTVET    VARCHAR(250),
    TAB_POD_KADR     VARCHAR(250),
    DOLJN_RUK_ROD    VARCHAR(250),
    FIO_RUK_ROD      VARCHAR(250),
    RAION_COFF       NUMERIC(18,2),          /* regional coefficient, per cent */
    N1               INTEGER,                /* allowances of the staff list: SPR.ID of context 28, 0 = none */
    N2               INTEGER,
    N3               INTEGER,
    N4               INTEGER,
    N5               INTEGER,
    NTYPE1           INTEGER,                /* 1 = allowance i is a percentage of the salary */
    NTYPE2           INTEGER,
    NTYPE3           INTEGER,
    NTYPE4           INTEGER,
    NTYPE5           INTEGER,
    ZP_COMMENT       BLOB SUB_TYPE TEXT,     /* how the salary is paid */
    ZP_DATE          BLOB SUB_TYPE TEXT,     /* when the salary is paid */
    T1               INTEGER,                /* supplements for tariffing: SPR.ID of context 28 */
    T2               INTEGER,
    T3               INTEGER,
    T4               INTEGER,
    T5               INTEGER,
    T6               INTEGER,
    T7               INTEGER,
    T8               INTEGER,
    T9               INTEGER,
    CODE_PFR         VARCHAR(50),
    PFULL_NAME       VARCHAR(1000),          /* P...: the predecessor organisation */
    PSMALL_NAME      VARCHAR(250),
    PPFR_NUM_ORG     VARCHAR(50),
    PINN             VARCHAR(50),
    PKPP             VARCHAR(50),
    FIO_RUK_DAT      VARCHAR(250),
    DOLJN_RUK_DAT    VARCHAR(250),
    OKOGU            VARCHAR(50),
    POKOGU           VARCHAR(50),
    POKFS            VARCHAR(50),
    POKPO            VARCHAR(50),
    POKVD            VARCHAR(50),
    POGNR            VARCHAR(50),
    FIO_KADR_ROD     VARCHAR(255),
    FIO_KADR_DAT     VARCHAR(255),
    COUNT_RUK        INTEGER,                /* military registration: needs for the year */
    COUNT_SPEC       INTEGER,
    COUNT_SLUG       INTEGER,
    COUNT_RAB        INTEGER,
    COUNT_DRIVE      INTEGER,
    DOLJN_VUR        VARCHAR(255),
    INICIAL_VUR      VARCHAR(100),
    FIO_VUR          VARCHAR(100),
    FIO_ROD_VUR      VARCHAR(100),
    FIO_DAT_VUR      VARCHAR(100),
    CODE_STRAH       VARCHAR(10),
    PCODE_STRAH      VARCHAR(10),
    NAME_KOMISSAR    VARCHAR(500),
    ORG_TYPE         INTEGER,                /* 0 = legal entity, 1 = individual entrepreneur */
    N1_SUMM          NUMERIC(18,2),
    N2_SUMM          NUMERIC(18,2),
    N3_SUMM          NUMERIC(18,2),
    N4_SUMM          NUMERIC(18,2),
    N5_SUMM          NUMERIC(18,2),
    CONSTRAINT PK_ORGS PRIMARY KEY (ID)
);

/* Files stored with an organisation (local regulations, document templates). */
CREATE TABLE ORG_FILES (
    ID               INTEGER NOT NULL,
    ORG_ID           INTEGER,
    FILENAME         VARCHAR(255),           /* name without folder */
    FILEDATA         BLOB SUB_TYPE BINARY,
    COMMENTS         VARCHAR(500),
    TYPES_ID         INTEGER,
    TYPES_NAME       VARCHAR(255),
    SH               INTEGER,                /* 1 = template stored by the program */
    CONSTRAINT PK_ORG_FILES PRIMARY KEY (ID),
    CONSTRAINT FK_ORG_FILES_ORG FOREIGN KEY (ORG_ID) REFERENCES ORGS (ID) ON DELETE CASCADE
);

/* Signers of an employee's clearance sheet. */
CREATE TABLE ORG_CHECK_LIST (
    ID               INTEGER NOT NULL,
    ORG_ID           INTEGER,
    PODRAZD          VARCHAR(500),
    DOLJN            VARCHAR(250),
    FIO              VARCHAR(250),
    FIO_SHORT        VARCHAR(100),
    CONSTRAINT PK_ORG_CHECK_LIST PRIMARY KEY (ID),
    CONSTRAINT FK_ORG_CHECK_LIST_ORG FOREIGN KEY (ORG_ID) REFERENCES ORGS (ID) ON DELETE CASCADE
);

/* Documents that employees are to be acquainted with. */
CREATE TABLE DOC_LIST_OZNAKOM (
    ID               INTEGER NOT NULL,
    ORG_ID           INTEGER,
    NAME_DOC         VARCHAR(1000),
    CONSTRAINT PK_DOC_LIST_OZNAKOM PRIMARY KEY (ID),
    CONSTRAINT FK_DOC_LIST_OZNAKOM_ORG FOREIGN KEY (ORG_ID) REFERENCES ORGS (ID) ON DELETE CASCADE
);

/* =====================================================================
   Staffing tree and people
   ===================================================================== */

/* One root row per organisation (IS_OTDEL = -1, PARENT = own ID),
   departments (IS_OTDEL = 1) nested to any depth, positions (IS_OTDEL = 0).
   IS_DEL: null = in force, any value = deleted. */
CREATE TABLE SHTAT (
    ID               INTEGER NOT NULL,
    PARENT           INTEGER,
    ORG_ID           INTEGER,
    ROOT_ORG         INTEGER,
    IS_OTDEL         INTEGER,
    IS_DEL           INTEGER,
    FULL_NAME        VARCHAR(1000),
    SMALL_NAME       VARCHAR(250),
    TITLE_FULL       VARCHAR(1000),
    TITLE_SMALL      VARCHAR(250),
    DOLGN            VARCHAR(250),
    PODRAZDEL        VARCHAR(500),
    PATH_TO_ROOT     VARCHAR(1000),
    CODE             VARCHAR(50),
    OKLAD            NUMERIC(18,2),
    VACANCY          NUMERIC(18,2),
    CONSTRAINT PK_SHTAT PRIMARY KEY (ID)
);

/* People: candidates (STATUS 0), employees (1), dismissed (-1). */
CREATE TABLE AGENTS (
    ID               INTEGER NOT NULL,
    ID_ORG           INTEGER,
    STATUS           INTEGER,
    INO_WORKER       INTEGER,                /* 1 = foreign worker */
    CHECK_SHTAT      INTEGER,                /* 1 or 2 = non-staff */
    TAB_NUM          VARCHAR(50),
    KTO_FULL         VARCHAR(250),           /* nominative */
    KOGO_FULL        VARCHAR(250),           /* genitive */
    KOMU_FULL        VARCHAR(250),           /* dative */
    KTO_SHORT        VARCHAR(100),           /* surname and initials */
    AGE              DOUBLE PRECISION,
    CONSTRAINT PK_AGENTS PRIMARY KEY (ID),
    CONSTRAINT FK_AGENTS_ORG FOREIGN KEY (ID_ORG) REFERENCES ORGS (ID)
);

/* Placements of people on staffing positions, current and past.
   VID_WORK: 0 main job, 1 and 2 part-time kinds, other values other kinds. */
CREATE TABLE AGENTS_SHTAT (
    ID               INTEGER NOT NULL,
    AGENT_ID         INTEGER,
    SHTAT_ID         INTEGER,
    IS_WORK          INTEGER,                /* 1 = works there now */
    VID_WORK         INTEGER,
    START_DATE       DATE,
    CONSTRAINT PK_AGENTS_SHTAT PRIMARY KEY (ID)
);

/* =====================================================================
   Vacation schedules
   ===================================================================== */

CREATE TABLE OTP_GRAF_H (
    ID               INTEGER NOT NULL,
    ORG_ID           INTEGER,
    IS_YEAR          INTEGER,                /* 0 = for a year, 1 = for a month */
    FOR_YEAR         VARCHAR(20),            /* the year, or the month's name */
    DOC_NUM          VARCHAR(50),
    DOC_DATE         DATE,
    UTVERJD_DATE     DATE,
    REKV_ORG_ID      INTEGER,
    ORG_NAME         VARCHAR(1000),
    RUK_DOLJN        VARCHAR(1000),
    RUK_FIO          VARCHAR(1000),
    KADR_DOLJN       VARCHAR(1000),
    KADR_FIO         VARCHAR(1000),
    PROF_NUM         VARCHAR(50),
    PROF_DATE        DATE,
    CONSTRAINT PK_OTP_GRAF_H PRIMARY KEY (ID)
);

/* Schedule rows. DOCH_ID is the schedule header (OTP_GRAF_H.ID).
   OTDEL, DOLJN and FIO are copies taken when the row was added. */
CREATE TABLE OTP_GRAF_STR (
    ID               INTEGER NOT NULL,
    DOCH_ID          INTEGER,
    SHTAT_ID         INTEGER,
    AGENT_ID         INTEGER,
    OTDEL            VARCHAR(1000),
    DOLJN            VARCHAR(1000),
    FIO              VARCHAR(250),
    COUNT_DAY        INTEGER,
    DAY_OSN          INTEGER,
    DAY_DOP          INTEGER,
    PLAN_DATE        DATE,
    FAKT_DATE        DATE,
    DOP_DATE         DATE,
    PERENOS_DOC      VARCHAR(150),
    PERENOS_DATE     DATE,
    COMMENT          VARCHAR(150),
    CONSTRAINT PK_OTP_GRAF_STR PRIMARY KEY (ID)
);

/* =====================================================================
   Personnel orders
   ===================================================================== */

CREATE TABLE DOC_TYPES (
    ID               INTEGER NOT NULL,
    DESCRIPTION      VARCHAR(250),
    CONSTRAINT PK_DOC_TYPES PRIMARY KEY (ID)
);

CREATE TABLE DOCH (
    ID               INTEGER NOT NULL,
    DOC_TYPE         INTEGER,                /* DOC_TYPES.ID, 4 and 33 are vacation orders */
    DOC_NUM          VARCHAR(50),
    DOC_DATE         DATE,
    ORG_ID           INTEGER,
    CONSTRAINT PK_DOCH PRIMARY KEY (ID)
);

/* One row per employee of an order. Its columns other than ID are read
   unprefixed from a join with DOCH, so none of them may repeat a DOCH
   column. */
CREATE TABLE DOC_STR (
    ID                 INTEGER NOT NULL,
    DOCH_ID            INTEGER,
    AGENT_ID           INTEGER,
    FIO                VARCHAR(250),
    NEW_SHTAT_ID       INTEGER,
    NEW_DOLJN          VARCHAR(1000),
    NEW_PODRAZD        VARCHAR(1000),
    START_PERIOD       DATE,
    END_PERIOD         DATE,
    OTPUSK_WORK_START  DATE,                 /* working year of the vacation */
    OTPUSK_WORK_END    DATE,
    OTP_OSN_DAY        INTEGER,              /* main vacation */
    OTP_OSN_START      DATE,
    OTP_OSN_END        DATE,
    OTP_DOP_VID_TEXT   VARCHAR(250),         /* additional vacation */
    OTP_DOP_DAY        INTEGER,
    OTP_DOP_START      DATE,
    OTP_DOP_END        DATE,
    OTP_DOP_STARTWORK  DATE,
    OTP_DOP_ENDWORK    DATE,
    OTP_ALL_DAY        INTEGER,              /* whole vacation */
    OTP_ALL_START      DATE,
    OTP_ALL_END        DATE,
    T60_NUM            VARCHAR(50),          /* vacation pay note */
    T60_DATE           DATE,
    CONSTRAINT PK_DOC_STR PRIMARY KEY (ID)
);

/* =====================================================================
   Reference book, users and installation settings
   ===================================================================== */

/* Reference values grouped by CONTEXT (28 allowances, 53 contact
   categories, ...). */
CREATE TABLE SPR (
    ID               INTEGER NOT NULL,
    CONTEXT          INTEGER,
    CONTEXT_NAME     VARCHAR(250),
    SPR_VALUE        VARCHAR(250),
    SPR_CODE         VARCHAR(50),
    PARENT           INTEGER,
    CONSTRAINT PK_SPR PRIMARY KEY (ID)
);

CREATE TABLE USERS (
    ID               INTEGER NOT NULL,
    FULL_NAME        VARCHAR(150),
    IS_EDIT_GRAF_OTP INTEGER,                /* 1 = vacation schedules are view-only */
    IS_EDIT_SPR      INTEGER,                /* 1 = may not edit the reference book */
    CONSTRAINT PK_USERS PRIMARY KEY (ID),
    CONSTRAINT UQ_USERS_FULL_NAME UNIQUE (FULL_NAME)
);

/* Rights granted to users, one row per user and right. */
CREATE TABLE UR (
    ID               INTEGER NOT NULL,
    USER_ID          INTEGER,
    RIGHTS           VARCHAR(250),
    CONSTRAINT PK_UR PRIMARY KEY (ID)
);

/* Installation-wide settings, one row. */
CREATE TABLE LIC (
    ID               INTEGER NOT NULL,
    IS_FULL_NAME_ORG INTEGER,                /* 1 = documents use the full organisation name */
    IS_USER_DIR      INTEGER,                /* USERS.ID of the privileged user of contact history */
    CONSTRAINT PK_LIC PRIMARY KEY (ID)
);

/* =====================================================================
   Contact history
   ===================================================================== */

CREATE TABLE HIST_AGENTS (
    ID               INTEGER NOT NULL,
    AGENT_ID         INTEGER,
    CON_DATE         DATE,
    OPISANIE         VARCHAR(2000),
    KATEGORI         INTEGER,                /* SPR.ID of context 53, 0 = none */
    PRIMECH          VARCHAR(1000),
    US               INTEGER,                /* owner: USERS.ID */
    US_VALUE         INTEGER,                /* privileged user when the record was made */
    PRAVA            INTEGER,
    CONSTRAINT PK_HIST_AGENTS PRIMARY KEY (ID)
);

/* Files of contact records (HIST_ID = 0: a file of the employee only). */
CREATE TABLE HIST_FILE (
    ID               INTEGER NOT NULL,
    HIST_ID          INTEGER,
    AGENT_ID         INTEGER,
    USER_ID          INTEGER,
    DATE_FILE        DATE,
    DESCRIPTION      VARCHAR(500),
    FILENAME         VARCHAR(200),
    OUT_FILE         BLOB SUB_TYPE BINARY,
    CONSTRAINT PK_HIST_FILE PRIMARY KEY (ID)
);

/* =====================================================================
   Indexes on reference columns (foreign keys have their own)
   ===================================================================== */

CREATE INDEX IX_OTP_GRAF_H_ORG_ID ON OTP_GRAF_H (ORG_ID);
CREATE INDEX IX_OTP_GRAF_STR_DOCH_ID ON OTP_GRAF_STR (DOCH_ID);
CREATE INDEX IX_OTP_GRAF_STR_SHTAT_ID ON OTP_GRAF_STR (SHTAT_ID);
CREATE INDEX IX_OTP_GRAF_STR_AGENT_ID ON OTP_GRAF_STR (AGENT_ID);
CREATE INDEX IX_SHTAT_PARENT ON SHTAT (PARENT);
CREATE INDEX IX_SHTAT_ORG_ID ON SHTAT (ORG_ID);
CREATE INDEX IX_AGENTS_SHTAT_AGENT_ID ON AGENTS_SHTAT (AGENT_ID);
CREATE INDEX IX_AGENTS_SHTAT_SHTAT_ID ON AGENTS_SHTAT (SHTAT_ID);
CREATE INDEX IX_DOCH_ORG_ID ON DOCH (ORG_ID);
CREATE INDEX IX_DOC_STR_DOCH_ID ON DOC_STR (DOCH_ID);
CREATE INDEX IX_DOC_STR_AGENT_ID ON DOC_STR (AGENT_ID);
CREATE INDEX IX_SPR_CONTEXT ON SPR (CONTEXT);
CREATE INDEX IX_UR_USER_ID ON UR (USER_ID);
CREATE INDEX IX_HIST_AGENTS_AGENT_ID ON HIST_AGENTS (AGENT_ID);
CREATE INDEX IX_HIST_FILE_HIST_ID ON HIST_FILE (HIST_ID);
CREATE INDEX IX_HIST_FILE_AGENT_ID ON HIST_FILE (AGENT_ID);

/* =====================================================================
   Generators, one per table
   ===================================================================== */

CREATE SEQUENCE GEN_ORGS_ID;
CREATE SEQUENCE GEN_ORG_FILES_ID;
CREATE SEQUENCE GEN_ORG_CHECK_LIST_ID;
CREATE SEQUENCE GEN_DOC_LIST_OZNAKOM_ID;
CREATE SEQUENCE GEN_SHTAT_ID;
CREATE SEQUENCE GEN_AGENTS_ID;
CREATE SEQUENCE GEN_AGENTS_SHTAT_ID;
CREATE SEQUENCE GEN_OTP_GRAF_H_ID;
CREATE SEQUENCE GEN_OTP_GRAF_STR_ID;
CREATE SEQUENCE GEN_DOC_TYPES_ID;
CREATE SEQUENCE GEN_DOCH_ID;
CREATE SEQUENCE GEN_DOC_STR_ID;
CREATE SEQUENCE GEN_SPR_ID;
CREATE SEQUENCE GEN_USERS_ID;
CREATE SEQUENCE GEN_UR_ID;
CREATE SEQUENCE GEN_LIC_ID;
CREATE SEQUENCE GEN_HIST_AGENTS_ID;
CREATE SEQUENCE GEN_HIST_FILE_ID;

COMMIT;

/* =====================================================================
   Triggers: a row inserted without ID takes the next value of its
   table's generator
   ===================================================================== */

SET TERM ^ ;

CREATE TRIGGER ORGS_BI FOR ORGS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_ORGS_ID;
END^

CREATE TRIGGER ORG_FILES_BI FOR ORG_FILES ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_ORG_FILES_ID;
END^

CREATE TRIGGER ORG_CHECK_LIST_BI FOR ORG_CHECK_LIST ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_ORG_CHECK_LIST_ID;
END^

CREATE TRIGGER DOC_LIST_OZNAKOM_BI FOR DOC_LIST_OZNAKOM ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_DOC_LIST_OZNAKOM_ID;
END^

CREATE TRIGGER SHTAT_BI FOR SHTAT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_SHTAT_ID;
END^

CREATE TRIGGER AGENTS_BI FOR AGENTS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_AGENTS_ID;
END^

CREATE TRIGGER AGENTS_SHTAT_BI FOR AGENTS_SHTAT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_AGENTS_SHTAT_ID;
END^

CREATE TRIGGER OTP_GRAF_H_BI FOR OTP_GRAF_H ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_OTP_GRAF_H_ID;
END^

CREATE TRIGGER OTP_GRAF_STR_BI FOR OTP_GRAF_STR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_OTP_GRAF_STR_ID;
END^

CREATE TRIGGER DOC_TYPES_BI FOR DOC_TYPES ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_DOC_TYPES_ID;
END^

CREATE TRIGGER DOCH_BI FOR DOCH ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_DOCH_ID;
END^

CREATE TRIGGER DOC_STR_BI FOR DOC_STR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_DOC_STR_ID;
END^

CREATE TRIGGER SPR_BI FOR SPR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_SPR_ID;
END^

CREATE TRIGGER USERS_BI FOR USERS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_USERS_ID;
END^

CREATE TRIGGER UR_BI FOR UR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_UR_ID;
END^

CREATE TRIGGER LIC_BI FOR LIC ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_LIC_ID;
END^

CREATE TRIGGER HIST_AGENTS_BI FOR HIST_AGENTS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_HIST_AGENTS_ID;
END^

CREATE TRIGGER HIST_FILE_BI FOR HIST_FILE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_HIST_FILE_ID;
END^

/* =====================================================================
   Key procedures: no input, the new key in the output ID.
   Run with EXECUTE PROCEDURE (no SUSPEND).
   ===================================================================== */

CREATE PROCEDURE SP_GEN_OTP_GRAF_H_ID RETURNS (ID INTEGER) AS
BEGIN
  ID = NEXT VALUE FOR GEN_OTP_GRAF_H_ID;
END^

CREATE PROCEDURE SP_GEN_ORGS_ID RETURNS (ID INTEGER) AS
BEGIN
  ID = NEXT VALUE FOR GEN_ORGS_ID;
END^

/* Key of SHTAT (used for the root row of a new organisation). */
CREATE PROCEDURE SP_GEN__ID RETURNS (ID INTEGER) AS
BEGIN
  ID = NEXT VALUE FOR GEN_SHTAT_ID;
END^

CREATE PROCEDURE SP_GEN_ORG_FILES_ID RETURNS (ID INTEGER) AS
BEGIN
  ID = NEXT VALUE FOR GEN_ORG_FILES_ID;
END^

CREATE PROCEDURE SP_GEN_SPR_ID RETURNS (ID INTEGER) AS
BEGIN
  ID = NEXT VALUE FOR GEN_SPR_ID;
END^

CREATE PROCEDURE SP_GEN_HIST_FILE_ID RETURNS (ID INTEGER) AS
BEGIN
  ID = NEXT VALUE FOR GEN_HIST_FILE_ID;
END^

SET TERM ; ^

COMMIT;
