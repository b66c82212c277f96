-- Business-special bounds: changes waiting for review, with their maker and checker.
select * from (
select case T.c_input_flag when '1' then '增加' when '2' then '删除' when '3' then '修改' when '4' then '注销'
         else '其它' end VC_INPUT_FLAG,
       case T.c_check_flag when '1' then '未复核' when '2' then '复核通过' when '3' then '复核拒绝' when '4' then '无效'
         else '其它' end VC_CHECK_FLAG,
       T.c_busin_class, T.c_market_no, T.c_stock_type, T.c_entrust_direction, T.c_control_type, T.en_uplimit,
       T.en_downlimit, inputop.vc_operator_name INPUTOPERATORNAME,
       substr(substr('00000000' || ifnull(T.l_input_date, 0), -8), 1, 4) || '-' ||
         substr(substr('00000000' || ifnull(T.l_input_date, 0), -8), 5, 2) || '-' ||
         substr(substr('00000000' || ifnull(T.l_input_date, 0), -8), 7, 2) L_INPUT_DATE,
       substr(substr('000000' || ifnull(T.l_input_time, 0), -6), 1, 2) || ':' ||
         substr(substr('000000' || ifnull(T.l_input_time, 0), -6), 3, 2) || ':' ||
         substr(substr('000000' || ifnull(T.l_input_time, 0), -6), 5, 2) L_INPUT_TIME,
       checkop.vc_operator_name CHECKOPERATORNAME,
       substr(substr('00000000' || ifnull(T.l_check_date, 0), -8), 1, 4) || '-' ||
         substr(substr('00000000' || ifnull(T.l_check_date, 0), -8), 5, 2) || '-' ||
         substr(substr('00000000' || ifnull(T.l_check_date, 0), -8), 7, 2) L_CHECK_DATE,
       substr(substr('000000' || ifnull(T.l_check_time, 0), -6), 1, 2) || ':' ||
         substr(substr('000000' || ifnull(T.l_check_time, 0), -6), 3, 2) || ':' ||
         substr(substr('000000' || ifnull(T.l_check_time, 0), -6), 5, 2) L_CHECK_TIME,
       T.l_input_no L_INPUT_NO, T.c_input_flag C_INPUT_FLAG, T.c_check_flag C_CHECK_FLAG,
       T.l_input_operator L_INPUT_OPERATOR, T.l_check_operator L_CHECK_OPERATOR, T.l_company_no
  from TCHECKBUSINESSSPECIAL T
  join toperator inputop on inputop.l_operator_no = T.l_input_operator
  left join toperator checkop on checkop.l_operator_no = T.l_check_operator
) where 1=1 {conditions} {ordList:fields|order by L_INPUT_NO desc}
